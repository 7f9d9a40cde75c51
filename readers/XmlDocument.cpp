// PLACEHOLDER: replaced by the real implementation in this file.
#include "readers/XmlDocument.h"
CXmlDocument::CXmlDocument() : m_pCurrent(&m_Root) {}
CXmlDocument::~CXmlDocument() = default;
int CXmlDocument::Load(const CString&) { return 0; }
int CXmlDocument::Parse(CStringView) { return 1; }
int CXmlDocument::LoadJson(const CString&) { return -2; }
int CXmlDocument::ParseJson(CStringView) { return -2; }
CXmlElement* CXmlDocument::GetFirstChild(CXmlElement*) { return nullptr; }
CXmlElement* CXmlDocument::GetNextChild(CXmlElement*) { return nullptr; }
void CXmlDocument::Reset() {}
