/*
 * Checks the exact text that the XML tree writes, and so the order of attributes and siblings, the
 * escaping and the closing tags.
 */
#include "kernel/xml_tree.h"

#include <gtest/gtest.h>

TEST(XmlTree, KeepsOrderEscapesAndClosesEveryTag) {
    TXmlTree tree;
    const auto root = tree.Insert(L"VYX_DUCT");
    tree.SetAttribute(root, L"name", L"old");
    tree.SetAttribute(root, L"comment", L"\"a\"&b");
    // Setting a name again replaces its value but keeps its place, ahead of `comment`.
    tree.SetAttribute(root, L"name", L"风管");
    const auto first = tree.Insert(L"First", root);
    tree.Insert(L"Last", root);
    // Goes between First and Last although Last is already there; the control character is dropped
    // from the text.
    tree.SetItemText(tree.Insert(L"Second", root, first), L"</VYX_\x01>");
    EXPECT_EQ(tree.GetXml(),
              L"<VYX_DUCT name=\"风管\" comment=\"&quot;a&quot;&amp;b\">"
              L"<First></First><Second>&lt;/VYX_&gt;</Second><Last></Last></VYX_DUCT>");
}

TEST(XmlTree, InsertsAfterNothingOrAStrangerAtTheEnd) {
    TXmlTree tree;
    const auto root = tree.Insert(L"Root");
    const auto first = tree.Insert(L"First", root);
    const auto inner = tree.Insert(L"Inner", first);
    tree.Insert(L"Second", root, nullptr);
    // `inner` is a child of First, not of the root, so Third goes to the end.
    tree.Insert(L"Third", root, inner);
    tree.Insert(L"AfterFirst", root, first);
    EXPECT_EQ(tree.GetXml(),
              L"<Root><First><Inner></Inner></First><AfterFirst></AfterFirst><Second></Second><Third></Third></Root>");
}
