#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

// The lines of one document in one buffer: their text one after another, without line
// breaks, and where each ends. A line costs its text and four bytes, however short it is,
// and no line is an allocation of its own; a line is read as a view into the buffer, valid
// until the lines change. The views are const, so that nothing assigns to one believing it
// changes a line: lines change through the whole document.
class DocumentLines {
public:
    class Iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const std::string_view;

        Iterator() = default;
        Iterator(const DocumentLines* lines, std::size_t index) : lines_(lines), index_(index) {}
        const std::string_view operator*() const { return (*lines_)[index_]; }
        const std::string_view operator[](difference_type n) const { return (*lines_)[Offset(n)]; }
        Iterator& operator++() { return *this += 1; }
        Iterator operator++(int) { Iterator before = *this; ++*this; return before; }
        Iterator& operator--() { return *this -= 1; }
        Iterator operator--(int) { Iterator before = *this; --*this; return before; }
        Iterator& operator+=(difference_type n) { index_ = Offset(n); return *this; }
        Iterator& operator-=(difference_type n) { return *this += -n; }
        friend Iterator operator+(Iterator at, difference_type n) { return at += n; }
        friend Iterator operator+(difference_type n, Iterator at) { return at += n; }
        friend Iterator operator-(Iterator at, difference_type n) { return at -= n; }
        friend difference_type operator-(const Iterator& a, const Iterator& b)
        {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }
        friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.index_ <=> b.index_; }

    private:
        std::size_t Offset(difference_type n) const
        {
            return static_cast<std::size_t>(static_cast<difference_type>(index_) + n);
        }
        const DocumentLines* lines_ = nullptr;
        std::size_t index_ = 0;
    };
    using value_type = std::string_view;
    using const_iterator = Iterator;
    using iterator = Iterator;

    DocumentLines() = default;
    DocumentLines(std::initializer_list<std::string_view> lines)
    {
        for (std::string_view line : lines)
            push_back(line);
    }
    // From lines kept one by one, as an editor gives them.
    DocumentLines(const std::vector<std::string>& lines)
    {
        ends_.reserve(lines.size());
        for (const std::string& line : lines)
            push_back(line);
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    const std::string_view operator[](std::size_t i) const
    {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return {text_.data() + begin, ends_[i] - begin};
    }
    const std::string_view at(std::size_t i) const
    {
        if (i >= size())
            throw std::out_of_range("no line " + std::to_string(i + 1) + " in a document of " + std::to_string(size()));
        return (*this)[i];
    }
    const std::string_view front() const { return (*this)[0]; }
    const std::string_view back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    void push_back(std::string_view line)
    {
        text_.append(line);
        Close();
    }
    void emplace_back(std::string_view line) { push_back(line); }
    // A new last line of length characters, for the caller to write.
    std::span<char> Append(std::size_t length)
    {
        const std::size_t begin = text_.size();
        text_.resize(begin + length);
        Close();
        return {text_.data() + begin, length};
    }
    void reserve(std::size_t lines) { ends_.reserve(lines); }
    void ReserveText(std::size_t bytes) { text_.reserve(bytes); }
    void clear()
    {
        text_.clear();
        ends_.clear();
    }

    // The lines one by one, for changing them.
    std::vector<std::string> ToStrings() const { return {begin(), end()}; }
    operator std::vector<std::string>() const { return ToStrings(); }
    // The text of all lines together, without line breaks.
    std::size_t TextBytes() const { return text_.size(); }
    // What the lines hold on the heap.
    std::size_t HeapBytes() const { return text_.capacity() + ends_.capacity() * sizeof(std::uint32_t); }

    bool operator==(const DocumentLines& other) const { return ends_ == other.ends_ && text_ == other.text_; }
    friend bool operator==(const DocumentLines& lines, const std::vector<std::string>& strings)
    {
        if (lines.size() != strings.size())
            return false;
        for (std::size_t i = 0; i < strings.size(); ++i) {
            if (lines[i] != strings[i])
                return false;
        }
        return true;
    }

private:
    void Close()
    {
        if (text_.size() > UINT32_MAX)
            throw std::length_error("a document of more than 4 GiB");
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }

    std::string text_;
    std::vector<std::uint32_t> ends_;
};

}  // namespace kelvora
