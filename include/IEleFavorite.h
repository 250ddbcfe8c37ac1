#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// Registry slot 16: the component favourites. The document model hands it a component as the
// opaque bytes it made; the main program takes a favourite's bytes back to insert a copy.
class IEleFavorite {
public:
    // Asks the user for a folder of the user store and files the component there under
    // `name`; a cancelled choice drops it.
    virtual void AddToFavorite(const QByteArray& bytes, const QString& name) = 0;
    virtual ~IEleFavorite() = default;
    // The bytes of an item: `store` 1 is the user store, any other value the system store.
    // Nothing for a folder or an id that is not there.
    virtual std::optional<QByteArray> GetFavorite(int store, std::uint32_t id) = 0;
};
