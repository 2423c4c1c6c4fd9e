// Builds the XML text by which objects describe themselves.
//
// The text has no declaration and no white space between elements. It keeps the order of elements and attributes,
// escapes what must be escaped and always writes closing tags.
#pragma once

#include <memory>

#include "system/wide_string.h"

class TXmlTree {
public:
    /// An element of the tree, valid for as long as the tree lives.
    using Position = struct XmlElement*;

    TXmlTree();
    ~TXmlTree();

    /// Adds an element under `parent`, or at the top for null; behind `after`, or at the end for null.
    Position Insert(const wchar_t* tag, Position parent = nullptr, Position after = nullptr);
    void SetAttribute(Position element, const wchar_t* name, const wchar_t* value);
    void SetItemText(Position element, const wchar_t* text);

    CString GetXml() const;

private:
    struct Document;
    std::unique_ptr<Document> document_;
};
