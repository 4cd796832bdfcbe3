#include "com/objects/command_list.h"

#include "client/builder/command_factory.h"
#include "client/command/activate_action_command.h"
#include "client/command/animation_commands.h"
#include "client/command/control_commands.h"
#include "client/command/effect_commands.h"
#include "client/command/node_commands.h"
#include "client/command/set_attribute_command.h"
#include "client/command/set_zone_state_command.h"
#include "client/command/transaction_commands.h"
#include "com/conversion/animation_options_conversion.h"
#include "com/conversion/name_conversion.h"
#include "com/conversion/text_conversion.h"
#include "com/conversion/value_conversion.h"
#include "com/error.h"
#include "com/framework/variant.h"
#include "com/objects/animation.h"
#include "object/root/target_address.h"

#include <memory>

namespace {

// A node address that must not be empty: refused with message when it is.
NBXString nonEmptyAddress(BSTR address, const char* message) {
  NBXString target = bstrToName(address, NameKind::NODE_ADDRESS);
  if (target.isEmpty()) throw NBXIllegalArgumentException(message);
  return target;
}

}  // namespace

// {3F9D6C21-8A4B-4E17-B3C5-D2E0A7164B98}, private to this module.
const IID& CCommandList::selfId() {
  static const IID id = {0x3f9d6c21, 0x8a4b, 0x4e17, {0xb3, 0xc5, 0xd2, 0xe0, 0xa7, 0x16, 0x4b, 0x98}};
  return id;
}

void CCommandList::accept(CommandVisitor& visitor) const {
  // The lock is held for the whole walk and is not recursive, so a visitor must not call append or
  // accept on the same list.
  std::lock_guard<std::mutex> guard(lock_);
  for (const NBXPtr<QVCommand>& command : commands_) visitor.visit(command.get());
}

void CCommandList::append(QVCommand* command) {
  // Ownership is taken before anything that can throw, so a failing push_back still releases the
  // command. The command is in the list only when push_back succeeds.
  NBXPtr<QVCommand> held(command);
  std::lock_guard<std::mutex> guard(lock_);
  commands_.push_back(held);
}

void CCommandList::splitNewAddress(BSTR newAddress, NBXString& parent, NBXString& name) {
  NBXTargetAddress address;
  address.prependPath(bstrToName(newAddress, NameKind::NODE_ADDRESS), true);
  name = address.getLastName();
  address.removeLastName();
  parent = address.toString();
}

template <class Make>
HRESULT CCommandList::record(Make&& make) {
  return comBoundary(CLSID_CommandList, [&] {
    // make runs to its end before append takes the lock, so argument conversion never blocks
    // another thread, and an exception from it leaves the list as it was.
    append(make());
    return S_OK;
  });
}

HRESULT CCommandList::animate(VARIANT animNameOrObject, BSTR address, VARIANT options) {
  return comBoundary(CLSID_CommandList, [&]() -> HRESULT {
    NBXString target = bstrToName(address, NameKind::NODE_ADDRESS);
    QVActivateAnimationOptions startOptions = variantToAnimationOptions(options);
    ComVariant first;
    comCheck(first.copyDereferenced(animNameOrObject), "VariantCopyInd");
    VARTYPE type = first.get().vt;
    if (type == VT_BSTR) {
      NBXString name = bstrToNonEmptyString(first.get().bstrVal, "Empty anim name");
      append(new QVActivateAnimationCommand(name, target, startOptions));
      return S_OK;
    }
    if (type != VT_UNKNOWN && type != VT_DISPATCH) return S_OK;
    ComPtr<IQVAnimation> held;
    CAnimation* animation = comFindOwn<CAnimation>(first.get().punkVal, held);
    if (!animation) return E_NOINTERFACE;
    append(new QVActivateClientAnimationCommand(animation->animation(), target, startOptions));
    return S_OK;
  });
}

HRESULT CCommandList::stopAnimation(BSTR animName, BSTR address) {
  return record([&] {
    NBXString name = bstrToNonEmptyString(animName, "Empty anim name");
    return new QVStopAnimationCommand(name, bstrToName(address, NameKind::NODE_ADDRESS));
  });
}

HRESULT CCommandList::set(BSTR address, BSTR attrName, VARIANT value) {
  return record([&] {
    NBXString attribute = bstrToNonEmptyString(attrName, "Empty attr name");
    NBXString target = bstrToName(address, NameKind::NODE_ADDRESS);
    std::unique_ptr<NBXAttribute> converted(variantToAttribute(value));
    auto* command = new QVSetAttributeCommand(target, attribute, converted.get());
    converted.release();  // the command owns it now
    return command;
  });
}

HRESULT CCommandList::createNode(BSTR nodeType, BSTR newAddress) {
  return record([&] {
    NBXString parent, name;
    splitNewAddress(newAddress, parent, name);
    // The node and effect commands take the name before the parent, but QVLoadSceneCommand takes
    // the parent first. Both are NBXString, so the compiler does not notice a swap.
    return new QVCreateNodeCommand(bstrToNonEmptyString(nodeType, "Empty node type"), name, parent);
  });
}

HRESULT CCommandList::createEffect(BSTR effectType, BSTR newAddress) {
  return record([&] {
    NBXString parent, name;
    splitNewAddress(newAddress, parent, name);
    NBXWString type(bstrToNonEmptyString(effectType, "Empty effect type"));
    return new QVCreateEffectCommand(type, name, parent);
  });
}

HRESULT CCommandList::copyNode(BSTR srcAddress, BSTR newAddress) {
  return record([&] {
    NBXString parent, name;
    splitNewAddress(newAddress, parent, name);
    return new QVCopyNodeCommand(bstrToName(srcAddress, NameKind::NODE_ADDRESS), name, parent);
  });
}

HRESULT CCommandList::renameNode(BSTR address, BSTR newName) {
  return record([&] {
    NBXString name = bstrToNonEmptyString(newName, "Empty new name");
    return new QVRenameTargetCommand(bstrToName(address, NameKind::NODE_ADDRESS), name);
  });
}

HRESULT CCommandList::deleteNode(BSTR address) {
  return record([&] { return new QVDeleteNodeCommand(nonEmptyAddress(address, "Empty node name")); });
}

HRESULT CCommandList::deleteEffect(BSTR address) {
  return record([&] { return new QVDeleteEffectCommand(nonEmptyAddress(address, "Empty effect name")); });
}

HRESULT CCommandList::loadScene(BSTR sceneName, BSTR newAddress) {
  return record([&] {
    NBXString parent, name;
    splitNewAddress(newAddress, parent, name);
    return new QVLoadSceneCommand(bstrToNonEmptyString(sceneName, "Empty scene name"), parent, name, NBXString());
  });
}

HRESULT CCommandList::doAction(BSTR actionName) {
  return record([&] {
    NBXString action = bstrToNonEmptyString(actionName, "Empty action name");
    return new QVActivateActionCommand(action, NBXString(), false, NBXString());
  });
}

HRESULT CCommandList::beginTransaction(VARIANT transactionName) {
  return record(
      [&] { return new QVTransactionBeginCommand(optionalName(transactionName, NameKind::TRANSACTION), false); });
}

HRESULT CCommandList::endTransaction() {
  return record([] { return new QVTransactionEndCommand; });
}

HRESULT CCommandList::rollTransaction(VARIANT transactionName) {
  return record(
      [&] { return new QVTransactionRollCommand(optionalName(transactionName, NameKind::TRANSACTION)); });
}

HRESULT CCommandList::callback(long* id) {
  if (!id) return E_POINTER;
  *id = 0;
  return comBoundary(CLSID_CommandList, [&] {
    int32_t next = QVCommandFactory::nextCallbackId();
    // The id is handed to the caller only after the append, so a failure leaves 0 in *id and no id
    // is reported for a command that was not recorded.
    append(new QVCallbackCommand(next));
    *id = next;
    return S_OK;
  });
}

HRESULT CCommandList::preload(BSTR address) {
  return record([&] { return new QVPreloadCommand(bstrToName(address, NameKind::NODE_ADDRESS)); });
}

HRESULT CCommandList::beginSequencePreview(int previewID) {
  // The three preview methods record the same command class and differ only in the kind they pass.
  return record([&] { return new QVPreviewCommand(previewID, QVPreviewCommand::kSequenceBegin); });
}

HRESULT CCommandList::endSequencePreview(int previewID) {
  return record([&] { return new QVPreviewCommand(previewID, QVPreviewCommand::kSequenceEnd); });
}

HRESULT CCommandList::captureStillPreview(int previewID) {
  return record([&] { return new QVPreviewCommand(previewID, QVPreviewCommand::kStill); });
}

HRESULT CCommandList::setZoneState(long state) {
  return record([&] {
    QVZonesState zones;
    // Any nonzero state switches on, so both 1 and the -1 that VBScript uses for True count as on.
    zones.set(NBXString(), state != 0);
    return new QVSetZoneStateCommand(std::move(zones));
  });
}
