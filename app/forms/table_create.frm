' TableCreForm: copies of a placed label in rows and columns, with the gutters between them.
Begin Form TableCreForm
   Caption     = "Duplicate"
   BorderStyle = 3
   ControlBox  = False
   Width       = 4200
   Height      = 2400
   Begin Label ColumnsLabel
      Caption     = "&Columns"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 195
      Width       = 1500
      Height      = 225
   End
   Begin TextBox Columns
      Left        = 1695
      Top         = 150
      Width       = 840
      Height      = 315
      Text        = "1"
   End
   Begin Label RowsLabel
      Caption     = "&Rows"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 600
      Width       = 1500
      Height      = 225
   End
   Begin TextBox Rows
      Left        = 1695
      Top         = 555
      Width       = 840
      Height      = 315
      Text        = "1"
   End
   Begin Label HGutterLabel
      Caption     = "&Horizontal gutter"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 1005
      Width       = 1500
      Height      = 225
   End
   Begin TextBox HGutter
      Left        = 1695
      Top         = 960
      Width       = 840
      Height      = 315
      Text        = "0.1"
   End
   Begin Label VGutterLabel
      Caption     = "&Vertical gutter"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 150
      Top         = 1410
      Width       = 1500
      Height      = 225
   End
   Begin TextBox VGutter
      Left        = 1695
      Top         = 1365
      Width       = 840
      Height      = 315
      Text        = "0.2"
   End
   Begin CommandButton Create
      Caption     = "Create"
      Default     = True
      Left        = 2865
      Top         = 150
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton CancelB
      Caption     = "&Cancel"
      Cancel      = True
      Left        = 2865
      Top         = 585
      Width       = 1125
      Height      = 345
   End
End
