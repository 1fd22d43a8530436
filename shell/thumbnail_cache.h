// The thumbnails made so far, kept within a budget of bytes: past it, those
// used longest ago go first.
#pragma once

#include <QImage>
#include <cstddef>
#include <list>
#include <map>
#include <optional>
#include <tuple>

#include "shell/thumbnail_maker.h"

namespace tavik {

class ThumbnailCache {
 public:
  explicit ThumbnailCache(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // The thumbnail made for `job`, if kept (a null image: the page could not be read).
  std::optional<QImage> Find(const ThumbnailJob& job);
  void Put(const ThumbnailJob& job, const QImage& image);
  void Clear();
  std::size_t bytes() const { return bytes_; }

 private:
  using Key = std::tuple<std::uint32_t, int, bool, std::int32_t>;  // page, turns, negative, box
  static Key KeyOf(const ThumbnailJob& job) { return {job.page, job.turns, job.negative, job.box}; }
  struct Entry {
    QImage image;
    std::list<Key>::iterator use;  // its place in uses_
  };
  const std::size_t budget_;
  std::size_t bytes_ = 0;
  std::map<Key, Entry> entries_;
  std::list<Key> uses_;  // most recently used first
};

}  // namespace tavik
