/*
 * Wraps a new QVAnimation for scripts and hands out channel objects that share it.
 */
#include "com/objects/animation.h"

#include "com/error.h"
#include "com/framework/object.h"
#include "com/objects/animation_channel.h"

// {6B1E4D5A-2F7C-4E0B-9A51-3C8D7E2F1A40}, private to this module.
const IID& CAnimation::selfId() {
  static const IID id = {0x6b1e4d5a, 0x2f7c, 0x4e0b, {0x9a, 0x51, 0x3c, 0x8d, 0x7e, 0x2f, 0x1a, 0x40}};
  return id;
}

CAnimation::CAnimation() : animation_(new QVAnimation) {}

HRESULT CAnimation::getNative(int** native) {
  // The pointer is borrowed: no reference is counted for it, so it is valid only while something
  // else holds the animation.
  if (!native) return E_POINTER;
  *native = reinterpret_cast<int*>(animation_.get());
  return S_OK;
}

HRESULT CAnimation::createChannel(IQVAnimationChannel** channel) {
  if (!channel) return E_POINTER;
  *channel = nullptr;
  return comQuietBoundary([&] {
    ComPtr<ComObject<CAnimationChannel>> created;
    HRESULT status = ComObject<CAnimationChannel>::create(created);
    if (FAILED(status)) return status;
    // Binding before the interface is handed out means a caller never sees an unbound channel from
    // here.
    created->bind(animation_, animation_->createChannel());
    return created->QueryInterface(IID_IQVAnimationChannel, reinterpret_cast<void**>(channel));
  });
}
