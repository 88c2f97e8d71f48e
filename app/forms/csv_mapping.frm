' CSVMap: the columns of a CSV file with a header row, each beside the field it is imported into
' (a choice per row of the list Columns, "Blank Field" for a column left out). The mapping can be
' kept as a Field Composer template.
Begin Form CSVMap
   Caption     = "CSV Columns"
   BorderStyle = 3
   MaxButton   = False
   MinButton   = False
   Width       = 6000
   Height      = 5000
   Begin Text3D Prompt
      Caption     = "Each column of the file goes into the field beside it.  Double-click a line to choose another field."
      BackColor   = &H00C0C0C0&
      FontBold    = False
      AlignVer    = 0
      AlignHor    = 0
      Left        = 150
      Top         = 150
      Width       = 4050
      Height      = 420
   End
   Begin RededuList3D Columns
      Left        = 150
      Top         = 660
      Width       = 4050
      Height      = 3510
      TabIndex    = 0
   End
   Begin CommandButton Import
      Caption     = "&Import"
      Default     = True
      Left        = 4350
      Top         = 660
      Width       = 1425
      Height      = 345
      TabIndex    = 1
   End
   Begin CommandButton Abandon
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 4350
      Top         = 1095
      Width       = 1425
      Height      = 345
      TabIndex    = 2
   End
   Begin CommandButton SaveMapping
      Caption     = "&Save Template..."
      Left        = 4350
      Top         = 1590
      Width       = 1425
      Height      = 345
      TabIndex    = 3
   End
End
