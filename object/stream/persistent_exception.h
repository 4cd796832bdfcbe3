// The failures of the persistent object streams.
//
// Every failure of the item readers is an NBXPersistentReadException2 whose
// text is "Persistent read failed, " and a detail naming what was wrong; the
// plain NBXPersistentReadException is raised by typed object readers that
// find an object of the wrong class. After either, the rest of the payload
// cannot be read. NBXPersistentWriteException means the output holds a
// half-written item and must be discarded.
//
// Exceptions are values: each thread has its own.
#ifndef OBJECT_STREAM_PERSISTENT_EXCEPTION_H
#define OBJECT_STREAM_PERSISTENT_EXCEPTION_H

#include "base/exception.h"
#include "base/string.h"

class NBXPersistentReadException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

class NBXPersistentReadException2 : public NBXPersistentReadException {
public:
  explicit NBXPersistentReadException2(const NBXString& detail) : detail_(detail) {}
  void print(std::ostream& out) const override;

  const NBXString& getDetail() const { return detail_; }

private:
  NBXString detail_;
};

class NBXPersistentWriteException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

#endif
