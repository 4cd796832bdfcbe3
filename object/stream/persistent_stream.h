// NBXPersistentStream: what the input and output streams of persistent
// objects have in common, the version of the payload's form.
//
// The version never travels on the wire: the client sets it to the server's
// version code right after making a stream, and writers of optional fields
// consult it to choose which fields they write. Readers never consult it;
// they find optional trailing fields by the type code of the next item.
//
// A stream belongs to the one thread that reads or writes its payload.
#ifndef OBJECT_STREAM_PERSISTENT_STREAM_H
#define OBJECT_STREAM_PERSISTENT_STREAM_H

#include <cstdint>

class NBXPersistentStream {
public:
  // The version of a stream nobody has set; below every threshold writers
  // test, so it gives the oldest forms.
  static constexpr uint32_t kDefaultVersion = 2;

  NBXPersistentStream() = default;
  NBXPersistentStream(const NBXPersistentStream&) = delete;
  NBXPersistentStream& operator=(const NBXPersistentStream&) = delete;
  virtual ~NBXPersistentStream() = default;

  uint32_t getVersion() const { return version_; }
  void setVersion(uint32_t version) { version_ = version; }

private:
  uint32_t version_ = kDefaultVersion;
};

#endif
