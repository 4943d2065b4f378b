#pragma once
// Faults of a caller that the platform would end the app for: a table whose
// counts do not add up after an update, an invalid index path, constraints
// that cannot be solved, a layout file that fails where no caller receives the
// error. The stand-in logs each one and recovers (the table reloads in full,
// frames stay as they were). Tests switch collecting on, so that a fault they
// did not expect fails them: they take the faults they provoke.

#include <string>
#include <vector>

namespace UIFaults {

inline constexpr const char* InternalInconsistency = "NSInternalInconsistencyException";
inline constexpr const char* InvalidArgument = "NSInvalidArgumentException";
inline constexpr const char* Constraints = "NSLayoutConstraint";
inline constexpr const char* LayoutFile = "UINib";

struct Fault {
  std::string kind;
  std::string message;
};

// Logs the fault; while collecting, also keeps it for take().
void report(const std::string& kind, const std::string& message);

void setCollecting(bool on);
bool isCollecting();
// The faults kept since the last call.
std::vector<Fault> take();

}  // namespace UIFaults
