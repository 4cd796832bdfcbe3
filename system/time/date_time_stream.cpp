// The stream forms of dates, times and timestamps: their fields as int32
// items, read back without range checks.
#include "system/time/timestamp.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

// The item order is the stored format; read has to take the fields in the same order.
void NBXDate::write(NBXPersistentOutputStream& out) const {
  out.writeInt32(day_);
  out.writeInt32(month_);
  out.writeInt32(year_);
}

// Assigns the fields directly, so a stored default date (0, 0, 0) can be read back; setDay would
// refuse its day 0.
void NBXDate::read(NBXPersistentInputStream& in) {
  day_ = in.readInt32();
  month_ = in.readInt32();
  year_ = in.readInt32();
}

void NBXTime::write(NBXPersistentOutputStream& out) const {
  out.writeInt32(hour_);
  out.writeInt32(minute_);
  out.writeInt32(second_);
}

void NBXTime::read(NBXPersistentInputStream& in) {
  hour_ = in.readInt32();
  minute_ = in.readInt32();
  second_ = in.readInt32();
}

void NBXTimestamp::write(NBXPersistentOutputStream& out) const {
  // Both bases have a write, so each call names its base; an unqualified write here would call
  // this method again.
  NBXDate::write(out);
  NBXTime::write(out);
  out.writeInt32(nanos_);
}

void NBXTimestamp::read(NBXPersistentInputStream& in) {
  NBXDate::read(in);
  NBXTime::read(in);
  nanos_ = in.readInt32();
}
