#pragma once
// Enumerations of tables and their cells, numbered as the platform numbers them.

enum class UITableViewStyle { Plain = 0, Grouped = 1 };
enum class UITableViewCellStyle { Default = 0, Value1, Value2, Subtitle };
enum class UITableViewCellSelectionStyle { None = 0, Blue, Gray, Default };
enum class UITableViewCellAccessoryType { None = 0, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class UITableViewCellEditingStyle { None = 0, Delete, Insert };
enum class UITableViewCellSeparatorStyle { None = 0, SingleLine, SingleLineEtched };
enum class UITableViewScrollPosition { None = 0, Top, Middle, Bottom };
enum class UITableViewRowAnimation { Fade = 0, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };

// The search magnifier among a table's section index titles.
inline constexpr const char* UITableViewIndexSearch = "{search}";
