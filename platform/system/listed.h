// Items joined as a sentence lists them, for messages: "a", "a and b", "a, b and c".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace listed_detail {

template <class Char>
void AppendNarrow(std::basic_string<Char>& text, std::string_view narrow) {
    for (const char c : narrow) text += static_cast<Char>(c);
}

}  // namespace listed_detail

/// Texts of the string type `Char` or numbers, in the order given; nothing for none.
template <class Char, class Item>
std::basic_string<Char> Listed(const std::vector<Item>& items) {
    std::basic_string<Char> text;
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (at > 0) listed_detail::AppendNarrow(text, at + 1 == items.size() ? " and " : ", ");
        if constexpr (std::is_arithmetic_v<Item>) {
            listed_detail::AppendNarrow(text, std::to_string(items[at]));
        } else {
            text += items[at];
        }
    }
    return text;
}
