// The failures of remote object access: the server's own failure
// (QVROARemoteException, "Remote exception: " and the server's text), a
// reply the client cannot use (QVROABadReply, "Bad ROA reply: " and what is
// wrong with it), and on the serving side a request it does not know
// (QVROABadRequest, "Bad ROA request") and a name it cannot resolve
// (QVROAEntityNotFound, "object ::X not found!").
#ifndef CLIENT_ROA_ROA_EXCEPTION_H
#define CLIENT_ROA_ROA_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

class QVROARemoteException : public NBXException {
public:
  explicit QVROARemoteException(const NBXString& message) : message_(message) {}
  void print(std::ostream& out) const override;
  const NBXString& getMessage() const { return message_; }

private:
  NBXString message_;
};

class QVROABadReply : public NBXException {
public:
  explicit QVROABadReply(const NBXString& detail) : detail_(detail) {}
  void print(std::ostream& out) const override;

private:
  NBXString detail_;
};

class QVROABadRequest : public NBXException {
public:
  void print(std::ostream& out) const override;
};

class QVROAEntityNotFound : public NBXException {
public:
  // what: "object", "Attribute" or "Method".
  QVROAEntityNotFound(const char* what, const NBXString& name) : what_(what), name_(name) {}
  void print(std::ostream& out) const override;

private:
  const char* what_;
  NBXString name_;
};

#endif
