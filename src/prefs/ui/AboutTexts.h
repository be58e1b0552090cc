#pragma once
// The about panel's fixed texts: the credits list, the copyright line and the support address.
#include <array>

namespace AboutTexts {

// The credits in display order: a heading, a blank line, twelve credited names, two blank lines.
inline constexpr std::array<const char *, 16> Credits = {
    "Special thanks to:",
    "",
    "The sound designers",
    "Our beta testers",
    "The panel artists",
    "The firmware group",
    "The manual writers",
    "The forum regulars",
    "The test lab",
    "The translators",
    "The support desk",
    "The packaging team",
    "Our families",
    "And you, the players",
    "",
    "",
};

inline constexpr char Copyright[] = "Copyright 2026 Larkspire. All rights reserved.";
// The maker's page, shown without its scheme; the link opens it with "http://" in front.
inline constexpr char SupportAddress[] = "www.example.org/rir5";
inline constexpr char LinkScheme[] = "http://";

} // namespace AboutTexts
