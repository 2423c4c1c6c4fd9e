#include "kernel/xml_tree.h"

#include <algorithm>
#include <pugixml.hpp>

#include "system/utf8.h"

namespace {

pugi::xml_node NodeAt(TXmlTree::Position position) {
    return pugi::xml_node(reinterpret_cast<pugi::xml_node_struct*>(position));
}

/// UTF-8 without the control characters that XML has no way to write.
std::string XmlText(const wchar_t* text) {
    std::string bytes = ToUtf8(text ? text : L"");
    std::erase_if(bytes, [](unsigned char c) { return c < ' ' && c != '\t' && c != '\n' && c != '\r'; });
    return bytes;
}

struct TextWriter final : pugi::xml_writer {
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }

    std::string text;
};

}  // namespace

struct TXmlTree::Document : pugi::xml_document {};

TXmlTree::TXmlTree() : document_(std::make_unique<Document>()) {}
TXmlTree::~TXmlTree() = default;

TXmlTree::Position TXmlTree::Insert(const wchar_t* tag, Position parent, Position after) {
    pugi::xml_node owner = parent ? NodeAt(parent) : document_->root();
    const std::string name = XmlText(tag);
    const pugi::xml_node element = NodeAt(after).parent() == owner
                                       ? owner.insert_child_after(name.c_str(), NodeAt(after))
                                       : owner.append_child(name.c_str());
    return reinterpret_cast<Position>(element.internal_object());
}

void TXmlTree::SetAttribute(Position element, const wchar_t* name, const wchar_t* value) {
    const std::string key = XmlText(name);
    pugi::xml_attribute attribute = NodeAt(element).attribute(key.c_str());
    if (!attribute) attribute = NodeAt(element).append_attribute(key.c_str());
    attribute.set_value(XmlText(value).c_str());
}

void TXmlTree::SetItemText(Position element, const wchar_t* text) {
    NodeAt(element).text().set(XmlText(text).c_str());
}

CString TXmlTree::GetXml() const {
    TextWriter writer;
    document_->save(writer, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_no_empty_element_tags,
                    pugi::encoding_utf8);
    return FromUtf8(writer.text);
}
