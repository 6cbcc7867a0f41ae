"""Reads season.xlsx with openpyxl and the CSV files beside it with Python's
csv, as a spreadsheet user and a program would, and prints per sheet:

  <sheet>: <the captions, joined by |>
  print: <orientation>, <pages wide> x <pages tall>, header rows <rows>
  dropped: <the cells struck through in grey>
  differs <cell>: <sheet value> <csv field>   (for each cell that disagrees)
  formula <cell>                              (for each cell of a formula)

A CSV field agrees when it is empty and the cell too, when it is a number and
the cell holds that number as a number, or when it is the cell's text (a text
read as a formula has a leading apostrophe in the CSV only).

  python3 sheet_vs_csv.py season.xlsx CSV_FOLDER
"""
import csv
import os
import sys

import openpyxl

FILES = {"Standings": "standings.csv", "Results": "results.csv", "Teams": "teams.csv",
         "Penalties": "penalties.csv",
         "Classes": "classes.csv"}


def number(field):
    for kind in (int, float):
        try:
            return kind(field)
        except ValueError:
            pass
    return None


def agrees(value, field):
    if field == "":
        return value is None
    if number(field) is not None:
        return isinstance(value, (int, float)) and not isinstance(value, bool) and \
            abs(value - number(field)) < 0.005
    if field[:1] == "'" and field[1:2] in ("=", "+", "-", "@", "\t", "\r"):
        field = field[1:]
    return value == field


def main(workbook_path, csv_folder):
    for sheet in openpyxl.load_workbook(workbook_path):
        rows = list(sheet.iter_rows())
        print("%s: %s" % (sheet.title, "|".join(str(cell.value) for cell in rows[0])))
        setup = sheet.page_setup
        fit = sheet.sheet_properties.pageSetUpPr
        # Fitted to pages, a sheet is 1 page wide unless it says otherwise.
        wide = (setup.fitToWidth or 1) if fit and fit.fitToPage else None
        titles = (sheet.print_title_rows or "").replace("$", "")
        print("print: %s, %s x %s, header rows %s" % (
            setup.orientation, wide, setup.fitToHeight, titles))
        dropped = [cell.coordinate for row in rows for cell in row
                   if cell.font.strike and cell.font.color is not None and
                   cell.font.color.rgb == "FF808080"]
        print("dropped: %s" % " ".join(dropped))
        with open(os.path.join(csv_folder, FILES[sheet.title]), newline="",
                  encoding="utf-8") as text:
            records = list(csv.reader(text))
        if len(records) != len(rows):
            print("differs: %d rows, %d records" % (len(rows), len(records)))
        for row, record in zip(rows[1:], records[1:]):
            if len(row) != len(record):
                print("differs: %d cells, %d fields" % (len(row), len(record)))
            for cell, field in zip(row, record):
                if cell.data_type == "f":
                    print("formula %s" % cell.coordinate)
                if not agrees(cell.value, field):
                    print("differs %s: %r %r" % (cell.coordinate, cell.value, field))


main(*sys.argv[1:])
