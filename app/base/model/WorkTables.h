#pragma once
// The server's tables a work lives in: its app_row_table, and the
// source_table of a comment, like or deletion on it. A square work's and a
// work inside an activity.

namespace WorkTables {

inline constexpr const char* kSquare = "squgrouppic";
inline constexpr const char* kActivity = "activitygrouppic";

}  // namespace WorkTables
