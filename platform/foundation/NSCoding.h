#pragma once
// Objects that can be written into a keyed archive. A class writes its
// properties under text keys in encodeWithCoder; to be read back it registers
// a factory under the name classForCoder answers (see
// NSKeyedUnarchiver::registerClass), which reads the same keys. Restoring does
// not run the class's usual initialiser: keys absent from the archive leave
// their properties absent.

#include <string>

class NSCoder;

class NSCoding {
 public:
  virtual ~NSCoding() = default;
  // The name the archive records, under which the decoding factory is found.
  virtual std::string classForCoder() const = 0;
  virtual void encodeWithCoder(NSCoder& coder) const = 0;
};
