#pragma once

#include "generator/PublishServices.h"
#include "reading/SkinReader.h"
#include "session/ServerSkinFolder.h"

#include <QString>

namespace kelvora {

// The window's words for the live skin: read from the server, what a publish would change
// ("Co się zmieni"), and changed since it was read.

// What reading the live skin found, before it is opened.
QString LiveReadMessage(const SkinReading& reading, const std::vector<std::string>& linksLeft,
                        const std::vector<std::string>& picturesDiffering);

// One line above the changes: where the skin goes and what changes in all.
QString ChangesSummary(const PublishChanges& changes);
// The changes as HTML for a text view: each document that would change with its changed lines
// among three of context (removed red, added green, decoded from ISO-8859-2, control characters
// shown as in every other output), the pictures added and replaced, the version kept for the
// step back.
QString ChangesHtml(const PublishChanges& changes);
// The question after a publish refused because the live skin changed since it was read.
QString LiveChangedQuestion(const PublishTarget& target);

// The gallery of a theme folder's skins: above it, how many are shown of how many.
QString GallerySummary(const PublishTarget& themeFolder, std::size_t shown, std::size_t listed);
// Under a skin's picture: its name, time and size.
QString GalleryItemText(const ListedSkin& skin);
// What else is known of it: whether it is a skin of this generator, a previous version kept.
QString GalleryItemDescription(const ListedSkin& skin, const ReadBack& back);
QString GalleryPicturesHint();
QString GalleryPictureProgress(const std::string& name, std::size_t number, std::size_t count);
QString GalleryPicturesMade(std::size_t pictures);

}  // namespace kelvora
