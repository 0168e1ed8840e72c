#include "LangFilePreload.h"

#include "LangFile.h"

TLangFilePreload::TLangFilePreload(const QString& path)
    : FReader([path] {
          try {
              TLangFile::Load(path);
          } catch (...) {
              // Read ahead only: the window reads the file itself and reports what goes wrong.
          }
      })
{}

TLangFilePreload::~TLangFilePreload()
{
    FReader.join();
}
