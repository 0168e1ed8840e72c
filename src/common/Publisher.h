#pragma once

#include <QString>

// The publisher's details, in one place: the Help menu's links, the status bar and the About
// box show them.
namespace Publisher {
inline const QString HomePage = QStringLiteral("https://ravozuv.example.org/");
inline const QString SupportAddress = QStringLiteral("support@ravozuv.example.org");
inline const QString Notice = QStringLiteral("Copyright (C) 2026 Ravozuv Software. All rights reserved.");
} // namespace Publisher
