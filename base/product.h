// NBXProduct: base of reference-counted products (the client-built
// animation): destroy notification, a reference count, a unique id and a
// serial number.
//
// A product starts with count 0 and is normally held by NBXSharePtrs; the
// release that brings the count to 0 deletes it. Its destroy handlers run
// before any of its parts is torn down, so they still see its id and serial.
// NBXDieBase is a virtual base, so that a class deriving from a product and
// from the object root has one handler list.
//
// Threads: ids and counts are atomic, but serial numbers are a plain
// counter: create products on one thread at a time.
#ifndef BASE_PRODUCT_H
#define BASE_PRODUCT_H

#include "base/die_base.h"
#include "base/share_base.h"
#include "base/unique_base.h"

#include <cstdint>

class NBXProduct : public virtual NBXDieBase, public NBXShareBase, public NBXUniqueBase {
public:
  NBXProduct();
  ~NBXProduct() override;

  virtual void op1() {}
  virtual int32_t op2() { return 1000; }

  // Gives the product the next serial number.
  void takeSerial();
  uint32_t getSerial() const { return serial_; }
  // Nothing reads the flag; it is 1 after construction.
  void setFlag(uint8_t flag) { flag_ = flag; }

private:
  uint32_t serial_;
  uint8_t flag_;
};

#endif
