// QVROAManager: remote object access over a request/reply link, the part of
// the client that speaks to the server's objects. It turns each operation
// into one request (client/roa/roa_message.h), hands it to send, and reads
// the reply; the client's send puts it into packet 9 and waits for packet 10.
//
//   client.remoteSetAttr("::CameraManager", "camera", value);   // waits for VOID
//   client.fetchGet("::Preview", "width");                       // marks, sends nothing
//   client.fetchGet("::Preview", "height");
//   NBXPtr<NBXAttribute> width = client.remoteGetAttr("::Preview", "width");  // one round trip
//   NBXPtr<NBXAttribute> height = client.remoteGetAttr("::Preview", "height"); // none
//
// A reply of kind EXCEPTION raises QVROARemoteException with the text of its
// first value ("? null reply ?" for a null one, "? bad reply ?" without
// values); a failure of the link passes to the caller as it is.
//
// Features: the first operation that needs one asks the server once (kind
// FEATURES, wanted mask 3): bit 1, the server takes SET_ATTR_ASYNC, so an
// asynchronous set waits for nothing; bit 2, it answers GET_MULTI_ATTR, so
// the prefetch cache is used. A server that answers EXCEPTION offers none
// and is not asked again. Any other failure of the question leaves the
// features unknown, to be asked again at the next test, and the operation
// goes on as without them. Only a broken stream (framing, a lost
// connection) also abandons the connection, which can no longer be read
// on; a refused request (not connected, another request waiting for its
// reply) and a reply that does not decode leave it as it is.
// forgetServer, which the client calls whenever a connection opens, forgets
// the features and the cache: the next server may be another.
//
// Prefetch: a get marks its entry wanted (also one that arrived empty
// before, so that a value that was missing is asked for again), asks for
// every wanted entry in one GET_MULTI_ATTR, stores each value that comes
// back, and consumes its own entry: an arrived value is returned once.
//
// The manager never serves requests: answering requests by reflection is
// QVROARequestHandler's, which the client does not contain.
//
// Threads: the caller's thread; a synchronous request blocks until its
// reply. The features and the cache take no lock.
#ifndef CLIENT_ROA_ROA_MANAGER_H
#define CLIENT_ROA_ROA_MANAGER_H

#include "base/buffer.h"
#include "client/roa/roa_attribute_cache.h"
#include "client/roa/roa_manager_interface.h"
#include "client/roa/roa_message.h"

#include <cstdint>
#include <memory>

class QVROAManager : public virtual QVROAManagerInterface {
public:
  static constexpr uint32_t kAsyncSetFeature = 1;
  static constexpr uint32_t kMultiGetFeature = 2;
  static constexpr uint32_t kWantedFeatures = 3;

  QVROAManager();
  ~QVROAManager() override;

  void remoteSetAttr(const NBXString& object, const NBXString& attribute,
                     NBXPtr<NBXAttribute> value) override;
  // remoteSetAttr unless the server takes asynchronous sets.
  void remoteSetAttrAsync(const NBXString& object, const NBXString& attribute,
                          NBXPtr<NBXAttribute> value) override;
  NBXPtr<NBXAttribute> remoteGetAttr(const NBXString& object, const NBXString& attribute) override;
  // An argument that is not persistent is sent as null.
  NBXPtr<NBXObject> remoteInvoke(const NBXString& object, const NBXString& method, int32_t count,
                                 const NBXPtr<NBXObject>* arguments) override;
  // Pairs of name and class name; a class that is not registered here is
  // reported (WARNING) and skipped. A reply of an odd count or with a null
  // value raises QVROABadReply.
  void remoteEnumProps(const NBXString& object, QVROAProperties& properties) override;
  // Nothing while the server does not answer GET_MULTI_ATTR.
  void fetchGet(const NBXString& object, const NBXString& attribute) override;

  // Asks the server first when its features are not known yet.
  bool hasFeature(uint32_t mask);
  // Writes the request, sends it, and reads and checks the reply of a
  // synchronous one; an asynchronous one leaves reply as it was.
  void execute(const QVROARequest& request, QVROAReply& reply);
  void forgetServer();

protected:
  // The link: the request's bytes out, for a synchronous request the reply's
  // bytes back. This default sends nothing and leaves the reply empty.
  virtual void send(NBXBuffer& reply, const NBXBuffer& request, bool synchronous);
  // Which connection the link runs on: a new number for each connection.
  virtual uint32_t linkNumber() const { return 0; }
  // The connection numbered so cannot be used any more; a newer one (made
  // while the request failed) is left alone. By default nothing.
  virtual void abandonConnection(uint32_t link) { (void)link; }

private:
  void negotiateFeatures();
  NBXPtr<NBXAttribute> prefetchedGet(const NBXString& object, const NBXString& attribute);

  std::unique_ptr<QVROAAttributeCache> cache_;
  uint32_t features_ = 0;
  bool featuresKnown_ = false;
};

#endif
