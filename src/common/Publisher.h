#pragma once

#include <QString>

// The publisher's details, in one place: the Help menu's links, the status bar and the About
// box show them.
namespace Publisher {
inline const QString HomePage = QStringLiteral("https://ravozuv.example.org/");
inline const QString SupportAddress = QStringLiteral("support@ravozuv.example.org");
// Ravozuv is free software under the GNU General Public License, version 3 or later (LICENSE).
inline const QString Notice =
    QStringLiteral("Copyright (C) 2026 Ravozuv Software. GPLv3 or later.");
} // namespace Publisher
