#pragma once
// How the binary writer lays out a file. The default is the plain layout: one object per
// value and per key, in file order.

namespace Palvo {

struct BinaryWriteOptions {
  /// Write each distinct scalar (text, key, number, boolean, date, data) once and let every
  /// equal one refer to it, as plistlib and libplist do: files of repetitive records shrink
  /// by a third or more. Containers are never shared. Readers that follow references (ours,
  /// plistlib, libplist) read the same values either way.
  bool shareValues = false;
};

}  // namespace Palvo
