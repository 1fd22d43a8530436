/*
 * Keeps thumbnails in a map by job key, beside a list of keys ordered from most to least recently
 * used. Each entry holds its own place in that list, so Find can move it to the front in constant
 * time. Put replaces an entry of the same key, adds the new one at the front, then drops entries
 * from the back until the byte count fits the budget.
 */
#include "shell/thumbnail_cache.h"

namespace tavik {
namespace {

std::size_t BytesOf(const QImage& image) {
  return static_cast<std::size_t>(image.sizeInBytes());
}

}  // namespace

std::optional<QImage> ThumbnailCache::Find(const ThumbnailJob& job) {
  const auto found = entries_.find(KeyOf(job));
  if (found == entries_.end()) return std::nullopt;
  uses_.splice(uses_.begin(), uses_, found->second.use);
  return found->second.image;
}

void ThumbnailCache::Put(const ThumbnailJob& job, const QImage& image) {
  const Key key = KeyOf(job);
  if (const auto old = entries_.find(key); old != entries_.end()) {
    bytes_ -= BytesOf(old->second.image);
    uses_.erase(old->second.use);
    entries_.erase(old);
  }
  uses_.push_front(key);
  entries_.emplace(key, Entry{image, uses_.begin()});
  bytes_ += BytesOf(image);
  // The entry just put always stays, so a single image larger than the whole budget is still kept
  // and bytes_ can exceed budget_.
  while (bytes_ > budget_ && uses_.size() > 1) {
    const auto last = entries_.find(uses_.back());
    bytes_ -= BytesOf(last->second.image);
    entries_.erase(last);
    uses_.pop_back();
  }
}

void ThumbnailCache::Clear() {
  entries_.clear();
  uses_.clear();
  bytes_ = 0;
}

}  // namespace tavik
