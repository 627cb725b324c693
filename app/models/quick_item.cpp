#include "models/quick_item.h"

#include <utility>

#include "models/document_fields.h"

namespace jotwell {

QuickItem QuickItem::fromFirestore(std::string id, const jw::channels::Map& data) {
  const DocumentFields fields(data);
  QuickItem item;
  item.id = std::move(id);
  item.text = fields.text("text").value_or("");
  item.done = fields.flag("done").value_or(false);
  fields.dateTime("createdAt");  // not kept, but a present value must be a timestamp
  return item;
}

}  // namespace jotwell
