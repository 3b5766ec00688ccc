#pragma once

class QSqlDatabase;

namespace lns::detail {

// Creates the tables of the network database when they are missing; an
// existing database is left as it is. Throws lns::Error on failure.
void ensureSchema(QSqlDatabase &db);

} // namespace lns::detail
