// Keeps the resource object library non-empty while collections are added.
