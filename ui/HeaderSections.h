#pragma once
// A grid's column titles are painted again whenever its columns are fitted to new rows (the
// caller's last orders, on every complete number), although they hardly ever change: each title
// is drawn once per look into a picture, over the header's own background, and copied from it.
// It looks just the same.
class QHeaderView;

namespace ui {

void paintHeaderSectionsFromCache(QHeaderView* header);

}  // namespace ui
