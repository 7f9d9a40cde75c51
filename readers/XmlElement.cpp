// PLACEHOLDER: replaced by the real implementation in this file.
#include "readers/XmlElement.h"
CXmlElement::~CXmlElement() = default;
CString CXmlElement::GetAttribute(CStringView) const { return {}; }
CString CXmlElement::GetValue() const { return m_strValue; }
void CXmlElement::Clear() {}
