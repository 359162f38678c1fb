// The texts of the browser page that the desktop programs do without: a
// browser tab cannot end the program, and its save dialog has no file types
// of its own.
#pragma once

namespace korvessa::PageTexts {

// What the page shows once Exit has been answered Yes.
inline constexpr const char* SessionEndedText =
    "The session has ended. The results are gone; nothing was saved but the four scores.";
inline constexpr const char* StartAgainCaption = "Start again";

// What a page says once a new version of it has been put where it came from:
// it goes on as it is, and its next load gets the new one.
inline constexpr const char* NewVersionText =
    "A new version of this page is ready: it will be used when the page is reloaded.";

// The section that scores a CSV file of cases in the page.
inline constexpr const char* BatchCaption = "Batch scoring...";

// The image types Save Image offers for the profile chart.
inline constexpr const char* PngImageType = "PNG image";
inline constexpr const char* SvgImageType = "SVG image";
inline constexpr const char* FirstSvgImageName = "profile-chart.svg";

// The page while its code is not yet running (scripts off, or loading).
inline constexpr const char* NoScriptText =
    "This page needs JavaScript and WebAssembly; both run here, on this computer only.";

// What the browser's installed-application list shows.
inline constexpr const char* ShortName = "Korvessa";

} // namespace korvessa::PageTexts
