// The name of a value in a parameter map, with the hash that maps find it by.
//
// The hash is worked out once, as the key is made: at compile time for a named constant
// (`inline constexpr TXDataKey kStart = L"Start";`), so that looking it up costs no pass over its text. A key refers
// to its text as a string view does and owns nothing; it converts to a `std::wstring_view` wherever one is wanted.
#pragma once

#include <concepts>
#include <cstdint>
#include <string_view>

// Lets the compilers that know these attributes warn where a key outlives the text it was made from, as they do for a
// view: `const TXDataKey key = std::wstring(L"R5");` dangles.
#if defined(__clang__)
#define VYX_KEY_POINTER [[gsl::Pointer]]
#define VYX_LIFETIMEBOUND [[clang::lifetimebound]]
#else
#define VYX_KEY_POINTER
#define VYX_LIFETIMEBOUND
#endif

class VYX_KEY_POINTER TXDataKey {
public:
    /// From anything that is text: a literal, a `std::wstring`, a `CString`, a view.
    template <class Text>
    requires std::convertible_to<const Text&, std::wstring_view>
    constexpr TXDataKey(const Text& text VYX_LIFETIMEBOUND) : TXDataKey(std::wstring_view(text)) {}
    constexpr TXDataKey(std::wstring_view text)
        : data_(text.data()), size_(static_cast<std::uint32_t>(text.size())), hash_(HashOf(text)) {}

    constexpr std::wstring_view view() const { return {data_, size_}; }
    constexpr operator std::wstring_view() const { return view(); }
    constexpr const wchar_t* data() const { return data_; }
    constexpr std::size_t size() const { return size_; }
    constexpr bool empty() const { return size_ == 0; }
    /// FNV-1a over the characters; maps store it, and files never do.
    constexpr std::uint32_t hash() const { return hash_; }

    friend constexpr bool operator==(TXDataKey a, TXDataKey b) { return a.hash_ == b.hash_ && a.view() == b.view(); }

    static constexpr std::uint32_t HashOf(std::wstring_view text) {
        std::uint32_t hash = 2166136261U;
        for (const wchar_t character : text) hash = (hash ^ static_cast<std::uint32_t>(character)) * 16777619U;
        return hash;
    }

private:
    friend class TDbXDataMap;
    constexpr TXDataKey(std::wstring_view text, std::uint32_t hash)
        : data_(text.data()), size_(static_cast<std::uint32_t>(text.size())), hash_(hash) {}

    // Sixteen bytes, so that a key is passed in two registers. No key comes near 2^32 characters.
    const wchar_t* data_;
    std::uint32_t size_;
    std::uint32_t hash_;
};
