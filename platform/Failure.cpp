#include "platform/Failure.h"

namespace talvo {

Failure::~Failure() = default;

} // namespace talvo
