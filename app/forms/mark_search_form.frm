' SMForm: selects or deselects the lines of the Record Marking list whose records hold a text
' (compared in upper case, or with "Ignore accents" without accents and case).
Begin Form SMForm
   Caption     = "Mark Search"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5400
   Height      = 1800
   Begin Label SearchForLabel
      Caption     = "Search for"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Alignment   = 1
      Left        = 150
      Top         = 210
      Width       = 900
      Height      = 210
   End
   Begin Edit3D SF
      FontBold    = False
      TabIndex    = 0
      Left        = 1140
      Top         = 150
      Width       = 2580
      Height      = 315
      ExteriorBevelEffect= 0
      ExteriorBevelWidth= 1
      InteriorBevelEffect= 0
      InteriorBevelWidth= 1
      Outline     = 0
   End
   Begin Label SearchInLabel
      Caption     = "Search in"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Alignment   = 1
      Left        = 150
      Top         = 615
      Width       = 900
      Height      = 210
   End
   Begin ComboBox SFS
      Style       = 2
      FontBold    = False
      TabIndex    = 1
      Left        = 1140
      Top         = 555
      Width       = 2580
      Height      = 315
   End
   Begin CheckBox IgnoreAccents
      Caption     = "Ignore &accents"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      TabIndex    = 2
      Left        = 1140
      Top         = 990
      Width       = 2580
      Height      = 255
   End
   Begin CommandButton MarkButton
      Caption     = "Mark"
      Default     = True
      TabIndex    = 3
      Left        = 3900
      Top         = 150
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton UnmarkButton
      Caption     = "Unmark"
      TabIndex    = 4
      Left        = 3900
      Top         = 555
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton CancelButton
      Caption     = "&Cancel"
      Cancel      = True
      TabIndex    = 5
      Left        = 3900
      Top         = 960
      Width       = 1125
      Height      = 345
   End
End
