# Lays out the icon-font folders from the npm packages and generates the
# built-in icon tables.
