#pragma once

#include "hvcore_export.h"

#include "entity/Bucket.h"

#include <QString>

namespace Hv::Entity
{

// Names one key of a Bucket. The typed views derived from this read and write
// that key through the Bucket's own getters and adders, so a view caches nothing:
// every handle of the Bucket sees a write at once.
//
// The owner is not owned and must outlive the view. A record that declares views
// over itself must therefore give every copy of itself views of its own.
class HVCORE_EXPORT Property
{
public:
    Property(Bucket* owner, const QString& key);
    Property(const Property& other) = default;
    Property(Property&& other) = default;
    // Rebinds: takes the other view's owner and key.
    Property& operator=(const Property& other) = default;
    Property& operator=(Property&& other) = default;
    ~Property() = default;

    QString ToString() const;
    // Replaces only a value that is already non-empty.
    void FromString(const QString& text);

protected:
    Bucket* _owner;
    QString _key;
};

} // namespace Hv::Entity
