#pragma once

class QPrinter;
class QTextDocument;

// Prints the document at the size it has on screen: its pixel sizes are taken at 96 pixels to
// the inch (a 12-pixel font prints 9 points high) and its point sizes as they are; the text is
// wrapped to the printable width and runs over as many pages as it needs, within the printer's
// page range when one is set. Whether the printer took it.
bool PrintDocumentAtScreenSize(const QTextDocument& document, QPrinter* printer);
