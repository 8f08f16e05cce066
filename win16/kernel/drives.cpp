#include "kernel/drives.h"

namespace win16::kernel {

DriveTable::DriveTable(const Config& config) : roots_(config.drives) {}

} // namespace win16::kernel
