#include "LangFilePreload.h"

#include "LangFile.h"

TLangFilePreload::TLangFilePreload(std::function<QString()> path)
    : FReader([path = std::move(path)] { TLangFile::Load(path()); })
{}

TLangFilePreload::~TLangFilePreload()
{
    FReader.join();
}
