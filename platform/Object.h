// Root of the serializable classes.
#pragma once

class CArchive;

class CObject {
public:
    virtual ~CObject() = default;
    // Stores or loads the object; the archive knows which.
    virtual void Serialize(CArchive&) {}

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
