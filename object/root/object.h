// NBXObject: the root of every object that reflection can name, create and
// call (attributes, commands, listeners, the client, the class descriptors).
//
// It gives each object destroy notification through its virtual NBXDieBase
// base, a mutex of its own created on first request, and four virtual
// operations: clone, getClass, getHashValue and toString.
//
// A copy starts without destroy handlers and without a mutex; a mutex is
// never shared between two objects.
//
// Threads: the first getMutex of an object runs on one thread (nothing locks
// the creation); afterwards the mutex is what guards the object.
#ifndef OBJECT_ROOT_OBJECT_H
#define OBJECT_ROOT_OBJECT_H

#include "base/die_base.h"
#include "base/exception.h"
#include "base/string.h"

#include <memory>

class NBXClass;
class NBXMutex;

class NBXObject : public virtual NBXDieBase {
public:
  NBXObject() = default;
  // The source's mutex and destroy handlers stay with the source.
  NBXObject(const NBXObject& other);
  NBXObject& operator=(const NBXObject& other);
  // Calls the destroy handlers first, so that they still find the mutex.
  ~NBXObject() override;

  // A new copy as the most derived class, owned by the caller. Throws
  // NBXCloneNotImplementedException unless the class overrides it.
  virtual NBXObject* clone() const;
  // The descriptor of the most derived class.
  virtual const NBXClass* getClass() const;
  virtual int getHashValue() const;
  // "class " and the name of the most derived class.
  virtual NBXString toString() const;

  // The "NBXObject" descriptor.
  static NBXClass* staticClass();

  // Created on the first call (an NBXMutexException leaves none, and the
  // next call tries again); the same mutex afterwards.
  NBXMutex& getMutex() const;

private:
  mutable NBXMutex* mutex_ = nullptr;
};

class NBXCloneNotImplementedException : public NBXException {
public:
  void print(std::ostream& out) const override;
};

// A clone of object as a T, owned by the caller; null when the clone is no T
// (it is deleted then).
template <class T>
std::unique_ptr<T> nbxCloneAs(const NBXObject& object) {
  std::unique_ptr<NBXObject> copy(object.clone());
  T* typed = dynamic_cast<T*>(copy.get());
  if (typed) copy.release();
  return std::unique_ptr<T>(typed);
}

#endif
