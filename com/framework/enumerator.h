// ComEnumerator<IEnum, Item>: a standard COM enumerator (Next, Skip, Reset,
// Clone) over a snapshot of items. The snapshot holds a reference on every
// item it lists; Next gives the caller a reference of its own.
#ifndef COM_FRAMEWORK_ENUMERATOR_H
#define COM_FRAMEWORK_ENUMERATOR_H

#include "com/framework/object.h"
#include "com/framework/object_root.h"
#include "com/framework/out_of_memory.h"

#include <ocidl.h>

#include <vector>

inline void comAddRefItem(IConnectionPoint* item) { item->AddRef(); }
inline void comReleaseItem(IConnectionPoint* item) { item->Release(); }
inline void comAddRefItem(const CONNECTDATA& item) { item.pUnk->AddRef(); }
inline void comReleaseItem(const CONNECTDATA& item) { item.pUnk->Release(); }

template <class IEnum, class Item>
class ComEnumerator : public ComObjectRoot<ComMultiThreaded>, public IEnum {
public:
  using Interfaces = ComInterfaces<IEnum>;

  ~ComEnumerator() {
    for (const Item& item : items_) comReleaseItem(item);
  }

  // A new enumerator over items, starting at position; result gets it.
  static HRESULT create(const std::vector<Item>& items, size_t position, IEnum** result) {
    *result = nullptr;
    return comCatchOutOfMemory([&] {
      ComPtr<ComObject<ComEnumerator>> enumerator;
      HRESULT status = ComObject<ComEnumerator>::create(enumerator);
      if (FAILED(status)) return status;
      enumerator->items_ = items;  // copied before any reference is taken
      for (const Item& item : enumerator->items_) comAddRefItem(item);
      enumerator->position_ = position;
      *result = enumerator.detach();
      return S_OK;
    });
  }

  HRESULT STDMETHODCALLTYPE Next(ULONG count, Item* out, ULONG* fetched) override {
    if (!out || (count > 1 && !fetched)) return E_POINTER;
    ULONG given = 0;
    for (; given < count && position_ < items_.size(); ++given, ++position_) {
      out[given] = items_[position_];
      comAddRefItem(out[given]);
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    size_t left = items_.size() - position_;
    position_ += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    position_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnum** out) override {
    if (!out) return E_POINTER;
    return create(items_, position_, out);
  }

private:
  std::vector<Item> items_;
  size_t position_ = 0;
};

#endif
