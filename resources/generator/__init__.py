"""Builds the editor's embedded typefaces and images from Debian's font packages."""
