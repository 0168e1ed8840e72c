#pragma once

#include <QIcon>

// The program's small pictures, drawn in code so they stay crisp at any scale.
enum class TGlyph
{
    Open,
    Clear,
    Save,
    Copy,
    Paste,
    Swap,
    Print,
    Help,
    Translate,
    Options,
    WebSite,
    ContactUs,
    About,
    Application,
    Listen
};

QIcon GlyphIcon(TGlyph glyph);
