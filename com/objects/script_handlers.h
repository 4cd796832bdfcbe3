// Script handlers: the objects a script gives to a handler property
// (onCommandCallback, onDisconnectListener...) and that the module calls
// with their default member (dispatch id 0, locale 0x800, DISPATCH_METHOD),
// so a JScript function or a VBScript class with a Default method runs.
//
//   handlers.replace(handler);                 // the property put
//   VARIANT id; id.vt = VT_INT; id.intVal = 7;
//   handlers.call(&id, 1);
//
// A call walks a snapshot with a reference on each handler, so a handler
// that replaces the handlers, or drops the last reference to their owner
// (the owner keeps itself alive for the delivery), cannot break the walk.
//
// Threads: the owner's apartment; not locked.
#ifndef COM_OBJECTS_SCRIPT_HANDLERS_H
#define COM_OBJECTS_SCRIPT_HANDLERS_H

#include "com/framework/com_ptr.h"

#include <oaidl.h>

#include <vector>

// One call of handler's default member; arguments in the platform's order
// (the last argument first). result may be null.
HRESULT callScriptHandler(IDispatch* handler, VARIANT* arguments, UINT count, VARIANT* result = nullptr);

class CScriptHandlers {
public:
  // Null adds nothing. Out of memory (std::bad_alloc) leaves the handlers as
  // they were and takes no reference.
  void add(IDispatch* handler);
  // Drops every handler, then adds handler; out of memory as for add.
  void replace(IDispatch* handler);
  void clear() { replace(nullptr); }
  bool empty() const { return handlers_.empty(); }

  // Each handler in the order added; answers the last handler's result
  // (S_OK for none), which most callers ignore.
  HRESULT call(VARIANT* arguments, UINT count) const;

private:
  std::vector<ComPtr<IDispatch>> handlers_;
};

#endif
