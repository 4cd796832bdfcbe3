/*
 * Streams the defined flag as one byte after the base part; any nonzero byte reads back as
 * defined, and setting any channel number raises the flag.
 */
#include "object/attribute/single_channel_attribute.h"

#include "object/stream/persistent_input_stream.h"
#include "object/stream/persistent_output_stream.h"

void NBXSingleChannelAttribute::write(NBXPersistentOutputStream& out) const {
  NBXAttribute::write(out);
  out.writeUInt8(defined_ ? 1 : 0);
}

void NBXSingleChannelAttribute::read(NBXPersistentInputStream& in) {
  NBXAttribute::read(in);
  defined_ = in.readUInt8() != 0;
}

void NBXSingleChannelAttribute::setChannelValue(int, double) { defined_ = true; }
