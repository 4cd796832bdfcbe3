#include "base/product.h"

namespace {

// Not atomic: products are made on one thread at a time.
uint32_t nextSerial = 1;

}  // namespace

NBXProduct::NBXProduct() : flag_(1) { takeSerial(); }

NBXProduct::~NBXProduct() { notifyDestroy(); }

void NBXProduct::takeSerial() { serial_ = nextSerial++; }
