#pragma once

#include "keelson/Export.h"
#include "keelson/PDFObject.h"

#include <string>

namespace Keelson {

// A PDF name such as /Resources. The text is kept with its leading slash (one is added when
// the text given lacks it), and getName() returns it as it stands, e.g. "/F1". Characters
// that a name cannot hold literally are written as #xx escapes by writeTo().
class KEELSON_EXPORT PDFName : public PDFObject {
public:
    PDFName() = default;
    PDFName(const char* name);
    PDFName(const std::string& name);

    const std::string& getName() const { return name_; }
    // The name without its slash ("F1" for "/F1").
    std::string getBareName() const { return name_.empty() ? name_ : name_.substr(1); }
    bool empty() const { return name_.size() <= 1; }

    void writeTo(std::ostream& out) const override;

    friend bool operator==(const PDFName& a, const PDFName& b) { return a.name_ == b.name_; }
    friend bool operator<(const PDFName& a, const PDFName& b) { return a.name_ < b.name_; }

private:
    std::string name_;
};

} // namespace Keelson
