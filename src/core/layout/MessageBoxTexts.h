// The captions and buttons of the message boxes, the same in every face.
#pragma once

namespace korvessa::MessageBoxTexts {

inline constexpr const char* WarningCaption = "Warning";
inline constexpr const char* ConfirmCaption = "Confirm";
inline constexpr const char* ErrorCaption = "Error";

// The buttons, for a face whose platform has no message box of its own (a
// browser page).
inline constexpr const char* OkButton = "OK";
inline constexpr const char* YesButton = "Yes";
inline constexpr const char* NoButton = "No";

} // namespace korvessa::MessageBoxTexts
